import { http, HttpResponse } from 'msw';
import { SERVICE_URL, type startServiceServer } from '../../../test/serviceServer';
import type { OrderRecord } from '../order/orderTypes';
import {
  selectPaymentMethods,
  setPaymentAmountTotal,
  setPaymentSale,
} from '../payment/paymentSlice';
import type { saleStore } from './salesFixtures';

export const APPROVED = { id: 2, codigo: 'aprovado', nome: 'Aprovado' };
export const WAITING = { id: 1, codigo: 'aguardando', nome: 'Aguardando pagamento' };

export function orderRecord(overrides: Partial<OrderRecord> = {}): OrderRecord {
  return {
    id: 301,
    numero: 100001,
    status: APPROVED,
    formapagamento: { nome: 'Dinheiro' },
    valor_total: 20,
    cadastro: { celular: '' },
    evento: { id: 42, titulo: 'Do serviço' },
    ticketList: [],
    ...overrides,
  };
}

/** POST /pedidos answering each request in turn (the last answer repeats); bodies kept as text. */
export function orderEndpoint(
  server: ReturnType<typeof startServiceServer>,
  answers: { status: number; body: unknown }[] = [{ status: 201, body: orderRecord() }],
) {
  const bodies: string[] = [];
  server.use(
    http.post(`${SERVICE_URL}/pedidos`, async ({ request }) => {
      bodies.push(await request.text());
      const answer = answers[Math.min(bodies.length - 1, answers.length - 1)];
      return HttpResponse.json(answer.body as Record<string, unknown>, { status: answer.status });
    }),
  );
  return bodies;
}

type Store = ReturnType<typeof saleStore>;

/** Starts the checkout and pays it whole with the option at `optionIndex`. */
export async function payWhole(store: Store, optionIndex = 0) {
  const started = await store.dispatch(setPaymentSale());
  if (setPaymentSale.rejected.match(started)) throw new Error(String(started.payload));
  const method = selectPaymentMethods(store.getState())[optionIndex];
  return store.dispatch(setPaymentAmountTotal({ method, installments: 1, isPaid: true }));
}

export const settled = (store: Store) =>
  ['finished', 'waitingReversal'].includes(store.getState().payment.status);
