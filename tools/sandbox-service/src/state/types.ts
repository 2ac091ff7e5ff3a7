// Records as the service keeps them. Members in Portuguese are sent to the terminal as they stand.

export interface PaymentOption {
  id: number;
  name: string;
  type: string;
}

export interface UserRecord {
  id: number;
  name: string;
  username: string;
  owner: Record<string, unknown> | null;
  features: Record<string, string>;
  fee: Record<string, string>;
  permissions: Record<string, string>;
  settings: { payment: { options: PaymentOption[] }; permission: { pin: string } };
  pontovenda: PointOfSale;
}

export interface PointOfSale {
  id: number;
  nome: string;
}

export interface Account {
  usuario: string;
  senha: string;
  cobre: string;
  pontovenda: PointOfSale;
  eventIds: number[];
  /** Picture name of the owner's thermal-printing logo; the URL is made when the user is sent. */
  ownerLogo: string | null;
  user: UserRecord;
}

export interface TicketType {
  id: number;
  nome: string;
  valor: number;
  tipo: string;
}

export type PlaceKind = 'area' | 'mesa' | 'cadeira';

export interface Place {
  id: number;
  nome: string;
}

export interface Sector {
  id: number;
  nome: string;
  tipo: { nome: string; descricao: string };
  tipo_venda: string | null;
  tem_mapa: number;
  tipoingressoList: TicketType[];
  /** Places of an area, table or chair sector; null for sectors sold by ticket type alone. */
  lugares: Place[] | null;
}

export interface EventSession {
  hash: string;
  data: string;
  dia: string;
  hora_inicio: string;
  timestamp: number;
}

export interface SandboxEvent {
  id: number;
  titulo: string;
  tipo: string;
  /** Numeric kind printed on vouchers (6 and 7 print the date alone). */
  tipoCodigo: number;
  data: string;
  hora: string;
  imagem: string | null;
  tem_ingresso: number;
  tem_produto: number;
  taxacartao: { valor: string; metodoList: string[] } | null;
  sessaoList: EventSession[];
  setores: Sector[];
}

export interface Category {
  id: number;
  nome: string;
}

export interface Product {
  id: number;
  eventIds: number[];
  nome: string;
  valor: number;
  categoria: Category;
  estoque: number | null;
  ativo: boolean;
  imagem: string | null;
}

export interface Coupon {
  eventIds: number[];
  codigo: string;
  tipo: string;
  desconto: number;
  escopo: string;
}

export interface Customer {
  id: number;
  cpf_cnpj: string;
  nome: string;
  email: string;
  celular: string;
  atualizavel: boolean;
}

export interface OrderStatus {
  id: number;
  codigo: string;
  nome: string;
}

/** One held unit of availability, given back when an order is cancelled. */
export interface Hold {
  key: string;
  quantity: number;
}

export interface Order {
  record: Record<string, unknown> & { id: number; status: OrderStatus };
  account: string;
  holds: Hold[];
  /** Items that become `ticketList` / `voucherList` once the payment is confirmed. */
  pendingItems: Record<string, unknown[]>;
  payment: PaymentOption;
  total: number;
  serviceFee: number;
  /** The cash register the sale was booked in, once paid under cash register control. */
  registerId: number | null;
}

export interface StatementEntry {
  tipo: number;
  data: string;
  valor: number;
  descricao: string;
  /** Refund entries name the payment method the money went back by. */
  formapagamento?: { tipo: string; nome: string };
}

export interface CashRegister {
  id: number;
  status: 'aberto' | 'fechado';
  valor: number;
  abertura: string;
  fechamento: string | null;
  lancamentoList: StatementEntry[];
  /** Sales paid in this register, by payment type: count towards the statement's summary rows. */
  vendas: { pedido: number; type: string; name: string; valor: number }[];
  valor_taxa_servico: number;
  /** What the operator counted at the close, when the close said so. */
  contagem?: { valor_contado: number; diferenca: number; justificativa: string | null };
}

export interface Reprint {
  pedido: number;
  usuario: string;
  data: string;
  motivo: unknown;
  ingresso: unknown;
}
