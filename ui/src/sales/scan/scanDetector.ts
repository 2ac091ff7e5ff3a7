/**
 * Tells a code scanner from a person at the keyboard. Scanners that type like a keyboard send
 * a code's characters a few milliseconds apart and end it with Enter; nobody types six
 * characters in a row that fast. The characters go where they were going while they come (a
 * person's would); when a fast burst ends with Enter it was a scan: the Enter is kept from the
 * page and the field the burst started in gets its text back, so a scan never stays typed in
 * the focused field.
 */

/**
 * Most milliseconds between two keys of one scan (its last character and Enter included):
 * scanners send a key every few ms, a quick typist's keys come 100 ms or more apart.
 */
export const SCAN_KEY_GAP_MS = 50;
/** Fewest characters a code has. */
export const SCAN_MIN_LENGTH = 6;

export interface KeyLike {
  key: string;
  ctrlKey?: boolean;
  altKey?: boolean;
  metaKey?: boolean;
}

/** The field a burst started in and its text just before the burst's first character. */
export interface FieldBefore {
  field: HTMLInputElement | HTMLTextAreaElement;
  value: string;
}

/** What to do with one key: let it through, or end a scan with its code. */
export type KeyVerdict =
  { kind: 'pass' } | { kind: 'scan'; code: string; fieldBefore: FieldBefore | null };

const isTextField = (element: Element | null): element is HTMLInputElement | HTMLTextAreaElement =>
  element instanceof HTMLTextAreaElement ||
  (element instanceof HTMLInputElement &&
    ['text', 'search', 'password', 'tel', 'number', 'email', ''].includes(element.type));

const isCharacter = (event: KeyLike) =>
  event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey;

export class ScanDetector {
  private m_code = '';
  private m_lastAt = Number.NEGATIVE_INFINITY;
  private m_before: FieldBefore | null = null;

  /** The verdict on one key pressed at `now` (ms) with `focused` holding the focus. */
  key(event: KeyLike, now: number, focused: Element | null): KeyVerdict {
    const fast = now - this.m_lastAt <= SCAN_KEY_GAP_MS;
    if (event.key === 'Enter') {
      const scanned = fast && this.m_code.length >= SCAN_MIN_LENGTH;
      const verdict: KeyVerdict = scanned
        ? { kind: 'scan', code: this.m_code, fieldBefore: this.m_before }
        : { kind: 'pass' };
      this.m_code = '';
      this.m_lastAt = Number.NEGATIVE_INFINITY;
      this.m_before = null;
      return verdict;
    }
    // Shift and the like come between a scanner's characters; they change nothing.
    if (!isCharacter(event)) return { kind: 'pass' };
    if (fast && this.m_code !== '') {
      this.m_code += event.key;
    } else {
      this.m_code = event.key;
      this.m_before = isTextField(focused) ? { field: focused, value: focused.value } : null;
    }
    this.m_lastAt = now;
    return { kind: 'pass' };
  }
}

/** Puts a field's text back as React sees a change: through the native setter and an event. */
export function restoreField({ field, value }: FieldBefore): void {
  if (field.value === value) return;
  const prototype =
    field instanceof HTMLTextAreaElement
      ? HTMLTextAreaElement.prototype
      : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(prototype, 'value')?.set?.call(field, value);
  field.dispatchEvent(new Event('input', { bubbles: true }));
}
