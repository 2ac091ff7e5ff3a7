import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';
import { AFTER_HANDLING, FaultBoard, type Fault } from './faults.ts';
import type { ServiceContext } from './http/context.ts';
import { answerPreflight, applyCors } from './http/cors.ts';
import { readJsonBody } from './http/read-body.ts';
import { fail, type Reply } from './http/reply.ts';
import { rememberAnswer, repeatSlot } from './http/repeated-changes.ts';
import { matchRoute, type Route } from './http/router.ts';
import type { ServiceOptions } from './options.ts';
import { pictureSvg } from './pictures.ts';
import { RequestLog } from './request-log.ts';
import { adminRoutes, type AdminContext } from './routes/admin-routes.ts';
import { authRoutes } from './routes/auth-routes.ts';
import { cashierRoutes } from './routes/cashier-routes.ts';
import { catalogRoutes } from './routes/catalog-routes.ts';
import { customerRoutes } from './routes/customer-routes.ts';
import { offlineRoutes } from './routes/offline-routes.ts';
import { orderRoutes } from './routes/order-routes.ts';
import { refundRoutes } from './routes/refund-routes.ts';
import { noteOrderAnswer, recordOrderRequest } from './orders/order-requests.ts';
import { SandboxState } from './state/sandbox-state.ts';
import { UpdateBoard } from './updates/update-board.ts';

export const BASE_PATH = '/v2/pdv';
const ADMIN_PATH = '/__admin';
const PICTURE_PATH = '/imagens/';

const serviceRoutes: Route<ServiceContext>[] = [
  ...authRoutes,
  ...catalogRoutes,
  ...customerRoutes,
  ...orderRoutes,
  ...refundRoutes,
  ...cashierRoutes,
  ...offlineRoutes,
];

const LOOPBACK = new Set(['127.0.0.1', '::1', '::ffff:127.0.0.1']);

/** Why an admin request looks like it came from a web page, or null when it does not. */
function crossSiteRefusal(req: IncomingMessage): string | null {
  if (req.headers.origin !== undefined) return 'admin endpoints refuse requests from web pages';
  const type = req.headers['content-type'];
  if (type !== undefined && !/^application\/json\s*(;|$)/i.test(type)) {
    return 'admin endpoints take application/json bodies only';
  }
  return null;
}

function send(res: ServerResponse, reply: Reply): void {
  if (reply.kind === 'raw') {
    res.writeHead(reply.status, { 'Content-Type': reply.contentType });
    res.end(reply.body);
    return;
  }
  if (typeof reply.body === 'string') {
    res.writeHead(reply.status, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end(reply.body);
    return;
  }
  res.writeHead(reply.status, { 'Content-Type': 'application/json; charset=utf-8' });
  res.end(JSON.stringify(reply.body));
}

export interface RunningSandbox {
  url: string;
  server: Server;
  close: () => Promise<void>;
}

/** The sandbox service: the ticketing API under /v2/pdv, pictures, and the admin controls. */
export class Sandbox {
  private m_state: SandboxState;
  private readonly m_faults: FaultBoard;
  private readonly m_log = new RequestLog();
  private readonly m_updates = new UpdateBoard();
  private m_origin = '';

  constructor(private readonly m_options: ServiceOptions) {
    this.m_state = new SandboxState(m_options.tokenTtlSeconds);
    this.m_faults = new FaultBoard(BASE_PATH, m_options.faultDelayMs);
  }

  /** Back to the seed: data, logins, faults and the request log. */
  reset(): void {
    this.m_state.dispose();
    this.m_state = new SandboxState(this.m_options.tokenTtlSeconds);
    this.m_faults.clear();
    this.m_log.clear();
    this.m_updates.clear();
  }

  async listen(): Promise<RunningSandbox> {
    const server = createServer((req, res) => {
      this.handle(req, res).catch((error: unknown) => {
        if (!res.headersSent) {
          const message = error instanceof Error ? error.message : String(error);
          send(
            res,
            fail(500, 'Ops, ocorreu um erro interno no servidor!', [
              { field: 'response', message },
            ]),
          );
        } else {
          res.destroy();
        }
      });
    });
    await new Promise<void>((resolve, reject) => {
      server.once('error', reject);
      server.listen(this.m_options.port, this.m_options.host, () => resolve());
    });
    const address = server.address() as AddressInfo;
    const host = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    this.m_origin = `http://${host}:${address.port}`;
    return {
      url: this.m_origin,
      server,
      close: () =>
        new Promise<void>((resolve) => {
          this.m_state.dispose();
          server.closeAllConnections();
          server.close(() => resolve());
        }),
    };
  }

  private async handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? '/', 'http://sandbox.invalid');
    const method = (req.method ?? 'GET').toUpperCase();
    const path = url.pathname;

    if (path === ADMIN_PATH || path.startsWith(ADMIN_PATH + '/')) {
      await this.handleAdmin(req, res, method, path.slice(ADMIN_PATH.length));
      return;
    }
    if (method === 'OPTIONS') {
      answerPreflight(req, res);
      return;
    }
    applyCors(req, res);

    if (path.startsWith(PICTURE_PATH) && method === 'GET') {
      const svg = pictureSvg(path.slice(PICTURE_PATH.length).replace(/\.svg$/, ''));
      send(
        res,
        svg
          ? { kind: 'raw', status: 200, contentType: 'image/svg+xml', body: svg }
          : fail(404, 'Imagem não encontrada!'),
      );
      return;
    }
    const update = this.m_updates.answer(method, url, this.m_origin);
    if (update) {
      send(res, update);
      return;
    }
    if (!path.startsWith(BASE_PATH + '/')) {
      send(res, fail(404, 'Recurso não encontrado.'));
      return;
    }

    const body = await readJsonBody(req);
    this.m_log.add(method, url, req.headers, body.ok ? body.value : '(invalid JSON)');
    const received =
      method === 'POST' && path === `${BASE_PATH}/pedidos`
        ? recordOrderRequest(this.m_state, req.headers, body.ok ? body.value : '(invalid JSON)')
        : null;
    const fault = this.m_faults.take(method, path);
    const afterHandling = fault !== null && AFTER_HANDLING.includes(fault.kind);
    if (fault && !afterHandling && (await this.applyFault(fault, res))) {
      noteOrderAnswer(received, fault.kind === 'status' ? fault.status : fault.kind);
      return;
    }

    if (!body.ok) {
      noteOrderAnswer(received, 400);
      send(res, fail(400, body.message));
      return;
    }
    const match = matchRoute(serviceRoutes, method, path.slice(BASE_PATH.length));
    if (match.kind === 'none') {
      send(res, fail(404, 'Recurso não encontrado.'));
      return;
    }
    if (match.kind === 'wrong_method') {
      send(res, fail(405, 'Método http inválido.'));
      return;
    }
    const ctx: ServiceContext = {
      state: this.m_state,
      options: this.m_options,
      query: url.searchParams,
      body: body.value,
      headers: req.headers,
      now: new Date(),
      pictureUrl: (name) => `${this.m_origin}${PICTURE_PATH}${name}.svg`,
    };
    // The order creation answers its repeats itself.
    const slot = received ? null : repeatSlot(this.m_state, method, path, req.headers);
    const repeated = slot === null ? undefined : this.m_state.repeatedChanges.get(slot);
    const reply = repeated ?? (await match.route.handle(ctx, match.params));
    if (!repeated) rememberAnswer(this.m_state, slot, reply);
    const replyBody = reply.kind === 'json' ? reply.body : undefined;
    if (fault && afterHandling) {
      noteOrderAnswer(received, fault.kind, replyBody, reply.status);
      await this.answerAfterFault(fault, res, reply);
      return;
    }
    noteOrderAnswer(received, reply.status, replyBody);
    send(res, reply);
  }

  /** The request's work is done: its answer comes delayMs late, or never. */
  private async answerAfterFault(fault: Fault, res: ServerResponse, reply: Reply): Promise<void> {
    if (fault.kind === 'drop_after') {
      res.socket?.destroy();
      return;
    }
    await sleep(fault.delayMs);
    if (res.socket !== null && !res.socket.destroyed) send(res, reply);
  }

  /** Plays a fault; true when it answered (or dropped) the request itself. */
  private async applyFault(fault: Fault, res: ServerResponse): Promise<boolean> {
    switch (fault.kind) {
      case 'drop':
        res.socket?.destroy();
        return true;
      case 'delay':
        // Holds the request past the client's timeout, then answers normally.
        await sleep(fault.delayMs);
        return res.socket === null || res.socket.destroyed;
      case 'html':
        res.writeHead(fault.status, { 'Content-Type': 'text/html; charset=utf-8' });
        res.end(String(fault.body));
        return true;
      case 'status':
        send(res, { kind: 'json', status: fault.status, body: fault.body });
        return true;
      default:
        return false;
    }
  }

  private async handleAdmin(
    req: IncomingMessage,
    res: ServerResponse,
    method: string,
    path: string,
  ): Promise<void> {
    // No CORS here, so no web page can reach these, and only local peers may use them.
    if (!LOOPBACK.has(req.socket.remoteAddress ?? '')) {
      send(res, fail(403, 'admin endpoints answer loopback peers only'));
      return;
    }
    // A page in a browser on this machine is a loopback peer too, and a form or a no-cors fetch
    // needs no preflight: such a request carries an Origin or a form content type.
    const refusal = crossSiteRefusal(req);
    if (refusal) {
      send(res, fail(403, refusal));
      return;
    }
    const body = await readJsonBody(req);
    if (!body.ok) {
      send(res, fail(400, body.message));
      return;
    }
    const match = matchRoute(adminRoutes, method, path);
    if (match.kind !== 'found') {
      send(res, fail(match.kind === 'none' ? 404 : 405, `no admin endpoint ${method} ${path}`));
      return;
    }
    const ctx: AdminContext = {
      state: this.m_state,
      reset: () => this.reset(),
      faults: this.m_faults,
      log: this.m_log,
      updates: this.m_updates,
      body: body.value,
    };
    send(res, await match.route.handle(ctx, match.params));
  }
}
