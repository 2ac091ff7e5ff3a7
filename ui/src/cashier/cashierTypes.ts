export interface CashierStatementEntry {
  tipo: number;
  data: string;
  valor: number;
  descricao: string;
}

/** The cash register as the service returns it; "aberto" means open. */
export interface CashierRecord {
  status: string;
  valor: number;
  lancamentoList?: CashierStatementEntry[];
  valor_taxa_servico?: number;
  [member: string]: unknown;
}

/** What the operator counted in the drawer at the close, and why it differs when it does. */
export interface CashCount {
  /** Reais. */
  counted: number;
  justification: string | null;
}
