import type { Reply } from './reply.ts';

export type Params = Record<string, string>;

export interface Route<C> {
  method: string;
  pattern: string;
  handle: (ctx: C, params: Params) => Reply | Promise<Reply>;
}

export type Match<C> =
  { kind: 'found'; route: Route<C>; params: Params } | { kind: 'wrong_method' } | { kind: 'none' };

function matchPattern(pattern: string, path: string): Params | null {
  const want = pattern.split('/');
  const got = path.split('/');
  if (want.length !== got.length) return null;
  const params: Params = {};
  for (let i = 0; i < want.length; i++) {
    const w = want[i] ?? '';
    const g = got[i] ?? '';
    if (w.startsWith(':')) {
      if (g === '') return null;
      params[w.slice(1)] = decodeURIComponent(g);
    } else if (w !== g) {
      return null;
    }
  }
  return params;
}

/** Finds the route for a method and path; a known path with another method is told apart (405). */
export function matchRoute<C>(routes: readonly Route<C>[], method: string, path: string): Match<C> {
  let pathKnown = false;
  for (const route of routes) {
    const params = matchPattern(route.pattern, path);
    if (params === null) continue;
    if (route.method === method) return { kind: 'found', route, params };
    pathKnown = true;
  }
  return pathKnown ? { kind: 'wrong_method' } : { kind: 'none' };
}
