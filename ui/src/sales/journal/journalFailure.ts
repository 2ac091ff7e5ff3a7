import { getErrorText } from '../../core/api/errorText';

export const JOURNAL_FAILURE_PREFIX = 'O registro das vendas deste terminal não pôde ser gravado: ';

// The host's causes are the system's own words; the usual ones are told in the operator's.
const KNOWN_CAUSES: [RegExp, string][] = [
  [/No space left on device|Disk quota exceeded/i, 'o disco está cheio.'],
  [/Read-only file system/i, 'o disco está protegido contra gravação.'],
  [/Permission denied|Operation not permitted/i, 'a pasta do registro não permite gravação.'],
  [/Not a directory|File exists/i, 'a pasta do registro foi trocada por um arquivo.'],
];

/** "O registro das vendas deste terminal não pôde ser gravado: o disco está cheio." */
export function journalFailureText(failure: unknown): string {
  const cause = typeof failure === 'string' ? failure : getErrorText(failure);
  if (cause.startsWith(JOURNAL_FAILURE_PREFIX)) return cause;
  const known = KNOWN_CAUSES.find(([pattern]) => pattern.test(cause));
  return JOURNAL_FAILURE_PREFIX + (known ? known[1] : cause);
}

/** "O registro das vendas deste terminal estava danificado: ..." */
export function ledgerRecoveredText({ rows, keptAs }: { rows: number; keptAs: string }): string {
  const sales = rows === 1 ? '1 venda foi recuperada' : `${rows} vendas foram recuperadas`;
  return `O registro das vendas deste terminal estava danificado: ${sales} e o arquivo danificado foi guardado como ${keptAs}.`;
}
