import type { Reply } from '../http/reply.ts';
import type { ReceivedOrderRequest } from '../orders/order-requests.ts';
import { loadSeed } from '../seed/load-seed.ts';
import { ReserveBook } from './reserves.ts';
import { TokenStore } from './token-store.ts';
import type {
  Account,
  CashRegister,
  Coupon,
  Customer,
  Order,
  Product,
  Reprint,
  SandboxEvent,
} from './types.ts';

/** Everything the service remembers; a reset replaces the whole object with a fresh one. */
export class SandboxState {
  readonly accounts: Account[];
  readonly events: SandboxEvent[];
  readonly products: Product[];
  readonly coupons: Coupon[];
  readonly customers: Customer[];
  readonly availability: Map<string, number>;
  readonly tokens: TokenStore;
  readonly orders = new Map<number, Order>();
  readonly cashRegisters = new Map<string, CashRegister>(); // current register by login
  readonly reprints: Reprint[] = [];
  readonly orderRequests: ReceivedOrderRequest[] = [];
  /** Order created under each idempotency key, by login and key. */
  readonly orderKeys = new Map<string, number>();
  /** The first answer to each change sent under an idempotency key, by login, request and key. */
  readonly repeatedChanges = new Map<string, Reply>();
  readonly itemCodes = new Set<string>();
  readonly reserves = new ReserveBook();
  nextOrderId = 1;
  nextOrderNumber = 100_001;
  nextItemId = 1;
  nextCashRegisterId = 1;
  nextCustomerId: number;
  private readonly m_timers = new Set<NodeJS.Timeout>();

  constructor(tokenTtlSeconds: number, now: Date = new Date()) {
    const seed = loadSeed(now);
    this.accounts = seed.accounts;
    this.events = seed.events;
    this.products = seed.products;
    this.coupons = seed.coupons;
    this.customers = seed.customers;
    this.availability = seed.availability;
    this.tokens = new TokenStore(tokenTtlSeconds);
    this.nextCustomerId = Math.max(9000, ...this.customers.map((c) => c.id)) + 1;
  }

  /**
   * Every product's stock back to its seeded figure, leaving orders, logins and registers as
   * they are: a long run of sales (the soak benchmark) restocks between blocks instead of
   * running the products out. Answers how many products were restocked.
   */
  restock(): number {
    const seeded = new Map(loadSeed().products.map((p) => [p.id, p.estoque]));
    let restocked = 0;
    for (const product of this.products) {
      const estoque = seeded.get(product.id);
      if (estoque === undefined || estoque === product.estoque) continue;
      product.estoque = estoque;
      restocked += 1;
    }
    return restocked;
  }

  account(usuario: string): Account | undefined {
    return this.accounts.find((a) => a.usuario === usuario);
  }

  /** The event when the account sells it; other accounts' events do not exist for it. */
  eventFor(account: Account, eventId: number): SandboxEvent | undefined {
    if (!account.eventIds.includes(eventId)) return undefined;
    return this.events.find((e) => e.id === eventId);
  }

  /** Runs `task` after `ms` unless the state is reset first. */
  schedule(ms: number, task: () => void): void {
    const timer = setTimeout(() => {
      this.m_timers.delete(timer);
      task();
    }, ms);
    timer.unref();
    this.m_timers.add(timer);
  }

  dispose(): void {
    for (const timer of this.m_timers) clearTimeout(timer);
    this.m_timers.clear();
  }
}
