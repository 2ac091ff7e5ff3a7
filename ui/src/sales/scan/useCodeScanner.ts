import { useEffect, useRef } from 'react';
import { restoreField, ScanDetector } from './scanDetector';

/**
 * Listens to the whole window's keys (before any field does) and calls `onScan` with each code a
 * scanner typed; a scan's Enter never reaches the page and the focused field gets its text back.
 */
export function useCodeScanner(onScan: (code: string) => void): void {
  const latest = useRef(onScan);
  useEffect(() => {
    latest.current = onScan;
  }, [onScan]);

  useEffect(() => {
    const detector = new ScanDetector();
    const listener = (event: KeyboardEvent) => {
      // When the key was pressed, not when the page got to it: a busy page must not split a scan.
      const verdict = detector.key(event, event.timeStamp, document.activeElement);
      if (verdict.kind === 'pass') return;
      event.preventDefault();
      event.stopPropagation();
      if (verdict.fieldBefore) restoreField(verdict.fieldBefore);
      latest.current(verdict.code);
    };
    window.addEventListener('keydown', listener, true);
    return () => window.removeEventListener('keydown', listener, true);
  }, []);
}
