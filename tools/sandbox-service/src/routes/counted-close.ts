import { asNumber, asRecord, round2 } from '../http/context.ts';
import { invalidField, type Reply } from '../http/reply.ts';
import type { CashRegister } from '../state/types.ts';

type Count = NonNullable<CashRegister['contagem']>;

/**
 * The count a closing may carry (`valor_contado`, `justificativa`): none when the close sent no
 * count, so a terminal that does not count still closes; a counted difference needs its reason.
 */
export function readCount(body: unknown, expected: number): { count: Count | null } | Reply {
  const record = asRecord(body) ?? {};
  if (record.valor_contado === undefined || record.valor_contado === null) return { count: null };
  const counted = asNumber(record.valor_contado);
  if (!Number.isFinite(counted) || counted < 0)
    return invalidField('valor_contado', 'Informe um valor contado válido!');
  const diferenca = round2(counted - expected);
  const reason = typeof record.justificativa === 'string' ? record.justificativa.trim() : '';
  if (diferenca !== 0 && reason === '')
    return invalidField('justificativa', 'Informe a justificativa da diferença no caixa!');
  return {
    count: {
      valor_contado: round2(counted),
      diferenca,
      justificativa: reason === '' ? null : reason,
    },
  };
}
