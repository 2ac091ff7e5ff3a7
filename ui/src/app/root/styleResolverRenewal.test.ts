import { afterEach, describe, expect, it, vi } from 'vitest';
import { STYLE_RESOLVER_RENEWAL_MS, startStyleResolverRenewal } from './styleResolverRenewal';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('style resolver renewal', () => {
  it('puts a sheet in and takes it out once an interval, and stops when told', () => {
    vi.useFakeTimers();
    const append = vi.spyOn(document.head, 'append');
    const sheetsBefore = document.querySelectorAll('style').length;
    const stop = startStyleResolverRenewal();

    vi.advanceTimersByTime(STYLE_RESOLVER_RENEWAL_MS - 1);
    expect(append).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(append).toHaveBeenCalledTimes(1);
    const [sheet] = append.mock.calls[0] as [HTMLStyleElement];
    expect(sheet.isConnected).toBe(false);
    expect(document.querySelectorAll('style')).toHaveLength(sheetsBefore);

    stop();
    vi.advanceTimersByTime(STYLE_RESOLVER_RENEWAL_MS * 3);
    expect(append).toHaveBeenCalledTimes(1);
  });
});
