/** The members of the registered order that the sale result view reads. */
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
