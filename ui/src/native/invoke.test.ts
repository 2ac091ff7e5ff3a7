import { afterEach, describe, expect, it } from 'vitest';
import { setHostBridge } from './hostBridge';
import { HostCommandError, invoke } from './invoke';

afterEach(() => setHostBridge(null));

describe('invoke', () => {
  it('sends the command and its arguments and resolves with the answer', async () => {
    const sent: unknown[] = [];
    setHostBridge({
      postMessage: async (message) => {
        sent.push(message);
        return 'OK';
      },
    });
    await expect(invoke('print', { payload: '{}' })).resolves.toBe('OK');
    await invoke('get_system_info');
    expect(sent).toEqual([
      { cmd: 'print', args: { payload: '{}' } },
      { cmd: 'get_system_info', args: {} },
    ]);
  });

  it.each([
    ['a text', 'command foo not found'],
    ['an Error', new Error('keychain locked')],
  ])('rejects with the host text when the host rejects with %s', async (_kind, reason) => {
    setHostBridge({ postMessage: () => Promise.reject(reason) });
    const failure = invoke('secret_get', { key: 'k' });
    await expect(failure).rejects.toBeInstanceOf(HostCommandError);
    await expect(failure).rejects.toThrow(typeof reason === 'string' ? reason : reason.message);
  });

  it('rejects when the page runs outside the host', async () => {
    await expect(invoke('close_splashscreen')).rejects.toThrow('host bridge not available');
  });
});
