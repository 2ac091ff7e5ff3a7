export interface ItemWords {
  word: string;
  capitalised: string;
}

/** Tickets under the "ticket" sale module, vouchers under any other. */
export function itemWordsOf(moduleId: string | null | undefined): ItemWords {
  return moduleId === 'ticket'
    ? { word: 'ingresso', capitalised: 'Ingresso' }
    : { word: 'voucher', capitalised: 'Voucher' };
}

/** "yes" allows reprints, "yesWithPIN" allows them behind the PIN; anything else refuses. */
export const reprintsAllowed = (permission: string | null | undefined) =>
  permission === 'yes' || permission === 'yesWithPIN';

export function printButtonText(
  printed: boolean | undefined,
  allowed: boolean,
  { word, capitalised }: ItemWords,
): string {
  if (printed === undefined) return `Imprimindo ${word}...`;
  if (!printed) return `Imprimir ${word}`;
  return allowed ? `Reimprimir ${word}` : `${capitalised} impresso!`;
}

export const newSaleRefusedText = ({ word }: ItemWords) =>
  `O ${word} ainda não foi impresso, faça primeiro a impressão antes de registrar uma nova venda.`;

/** The header of a paid sale whose paper has not come out. */
export const printMissingText = ({ word }: ItemWords) =>
  `Venda registrada, mas o ${word} não foi impresso!`;
