/**
 * Button props that let a long label wrap onto a second line instead of being cut
 * ("VERIFICAR PAGAMENTO" in half a dialog at 1024 × 768).
 */
export const WRAPPING_LABEL = {
  h: 'auto',
  mih: 42,
  py: 6,
  styles: { label: { whiteSpace: 'normal', textAlign: 'center', lineHeight: 1.25 } },
} as const;
