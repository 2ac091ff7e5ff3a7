/** An event session as the service lists it under its event. */
export interface EventSession {
  hash: string;
  data: string;
  dia: string;
  hora_inicio: string;
  /** Start instant in seconds since the epoch, as a number or numeric text. */
  timestamp: number | string;
  [member: string]: unknown;
}

export interface CardFee {
  valor: string;
  metodoList: string[];
}

/** An event as the service lists it; only the members this terminal reads are typed. */
export interface EventRecord {
  id: number;
  titulo: string;
  data: string;
  hora: string;
  imagem?: { url?: string | null } | null;
  /** "unico", "simples" or another kind. */
  tipo: string;
  tem_sessao: number;
  tem_ingresso: number;
  tem_produto: number;
  sessaoList?: EventSession[];
  taxacartao?: CardFee | null;
  [member: string]: unknown;
}
