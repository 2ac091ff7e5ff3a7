import { logError } from '../../core/log';
import { invoke } from '../../native';

export const PIN_PROMPT_TEXT = 'Informe o PIN da senha administrativa.';
export const PIN_LENGTH_TEXT = 'O PIN deve ter 4 dígitos!';
export const PIN_NOT_SET_TEXT = 'A senha administrativa não foi configurada!';
export const PIN_INVALID_TEXT = 'O PIN informado é inválido!';
export const PIN_CHECK_FAILED_TEXT = 'Ocorreu um erro ao validar o PIN!';

/** Characters the entry holds; a non-digit takes a place but is not part of the PIN. */
export const PIN_ENTRY_LENGTH = 4;

/** The PIN typed so far: the digits among the entry's characters. */
export function pinOf(entry: string): string {
  return entry.replace(/\D/g, '');
}

/** A refusal whose text is shown to the operator as it is. */
export class PinRefused extends Error {}

/**
 * Checks a PIN against the digest of the user's record (SHA-256 of the four digits, 64
 * lower-case hex characters, computed by the host). `onHashing` runs once the PIN is well
 * formed and the host is about to be asked. Throws PinRefused with the text to show.
 */
export async function verifyPin(
  pin: string,
  digest: string | null | undefined,
  onHashing: () => void = () => {},
): Promise<void> {
  if (pin.length !== 4) throw new PinRefused(PIN_LENGTH_TEXT);
  if (!digest) throw new PinRefused(PIN_NOT_SET_TEXT);
  onHashing();
  let answer: string;
  try {
    answer = await invoke('calc_sha256', { payload: pin });
  } catch (failure) {
    // The host's rejection text is for developers, not for the operator.
    logError('validatePin.error: ', failure);
    throw new PinRefused(PIN_CHECK_FAILED_TEXT);
  }
  if (answer !== digest) throw new PinRefused(PIN_INVALID_TEXT);
}
