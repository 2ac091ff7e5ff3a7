export interface UserFee {
  charge?: string;
  type?: 'percentage' | 'fixed' | string;
  value?: string;
}

export interface PaymentOption {
  id: string | number;
  name: string;
  type: string;
}

/** The operator's record as the service sends it; members this terminal reads are typed. */
export interface UserRecord {
  name?: string;
  owner?: {
    name?: string;
    document?: string;
    phone?: string;
    logo?: { printingThermal?: string | null } | null;
  };
  features?: { cashier?: string; tickets?: string; products?: string };
  fee?: UserFee;
  permissions?: Record<string, string>;
  settings?: {
    payment?: { options?: PaymentOption[] };
    permission?: { pin?: string | null };
  };
  /** The point of sale of the account, shown in the header. */
  pontovenda?: { id?: number | string; nome?: string } | null;
  [member: string]: unknown;
}

export interface SessionRecord {
  client_id: unknown;
  access_token: string;
  refresh_token: string;
  /** Expiry of the access token, in milliseconds since the epoch. */
  expires_in: number;
  user: UserRecord;
  [member: string]: unknown;
}
