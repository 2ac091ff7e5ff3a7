export interface Customer {
  id?: number;
  /** CPF (11 digits) or CNPJ (14 digits), punctuated or not. */
  cpf_cnpj: string;
  nome?: string | null;
  email?: string | null;
  celular?: string | null;
  /** True when this terminal may complete or change the registration. */
  atualizavel?: boolean;
  [member: string]: unknown;
}

/** What the customer form hands over once every field is acceptable. */
export interface CustomerReadyData {
  name: string;
  /** Digits only. */
  phone: string;
  email: string;
  document: string;
}
