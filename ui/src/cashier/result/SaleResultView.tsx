import { Stack, Text, Title } from '@mantine/core';

/** The members of the registered order that this view reads. */
export interface OrderRecord {
  id?: number;
  numero?: number | string;
  valor_total?: number;
  formapagamento?: { nome?: string };
  cadastro?: { celular?: string | null } | null;
  ticketList?: unknown[];
  voucherList?: unknown[];
  [member: string]: unknown;
}

/** The last view of a checkout: the sale's summary, its print and "Nova venda". */
export function SaleResultView({ order }: { order: OrderRecord }) {
  return (
    <Stack align="center">
      <Title order={3}>Venda finalizada com sucesso!</Title>
      <Text>Número: {String(order.numero ?? '')}</Text>
    </Stack>
  );
}
