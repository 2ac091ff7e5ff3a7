import { describe, expect, it } from 'vitest';
import { statusText } from '../journal/daySales';
import type { JournalEntry } from '../journal/journalTypes';

const offline = { reserveId: 7, codes: ['A'], soldAt: 1 };

describe('an offline sale in "Vendas do dia"', () => {
  it.each([
    [{ status: 'paid', offline }, 'Offline, a enviar'],
    [{ status: 'paid', offline: { ...offline, sentAt: 2 } }, 'Paga'],
    [
      { status: 'refused', refusal: 'O código A já foi vendido no pedido 9!', offline },
      'Recusada pelo servidor',
    ],
    [{ status: 'refused', refusal: 'Estoque insuficiente' }, 'Registro recusado'],
  ] as const)('%j reads %j', (members, text) => {
    expect(statusText({ key: 'k', id: 'k', ...members } as JournalEntry)).toBe(text);
  });
});
