// The update service of the sandbox: one offered version (or none), its manifest, and its file.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { fail, ok, type Reply } from '../http/reply.ts';
import { readSecretKey, signMinisign, type MinisignSecretKey } from './minisign-signer.ts';

export const CHECK_UPDATE_PATH = '/v2/check-update/pdv/';
export const UPDATE_FILES_PATH = '/updates/files/';

export interface UpdateOfferSpec {
  version: string;
  notes: string;
  /** The executable offered (a path on this machine). */
  file: string;
  /** Serve the file with one byte changed, under the real file's signature. */
  tampered: boolean;
  /**
   * The signature's trusted comment. Absent: "pdv VERSION TARGET-ARCH", the version offered and
   * the target and processor of the check, as a release is signed (`minisign -S -t`).
   */
  comment?: string;
}

interface UpdateOffer extends UpdateOfferSpec {
  bytes: Buffer;
  /** Signatures made so far, by trusted comment. */
  signatures: Map<string, string>;
  date: string;
}

/** The trusted comment that binds a signed executable to one product, version and target. */
export function bindingComment(version: string, target: string, arch: string): string {
  return `pdv ${version} ${target}-${arch}`;
}

export interface UpdateCheckSeen {
  target: string;
  version: string | null;
  arch: string | null;
}

/** Versions compared part by part as numbers; null when either is not "N.N.N". */
export function compareVersions(a: string, b: string): number | null {
  const parse = (text: string) =>
    /^v?\d+(\.\d+){0,3}$/.test(text) ? text.replace(/^v/, '').split('.').map(Number) : null;
  const left = parse(a);
  const right = parse(b);
  if (!left || !right) return null;
  for (let i = 0; i < Math.max(left.length, right.length); i++) {
    const diff = (left[i] ?? 0) - (right[i] ?? 0);
    if (diff !== 0) return Math.sign(diff);
  }
  return 0;
}

export function parseOfferSpec(body: unknown): UpdateOfferSpec | string {
  if (body === null || typeof body !== 'object') return 'body must be an object';
  const spec = body as Record<string, unknown>;
  if (typeof spec.version !== 'string' || compareVersions(spec.version, '0') === null)
    return 'version must be a version text like "0.0.2"';
  if (typeof spec.file !== 'string' || spec.file === '') return 'file must be a path';
  return {
    version: spec.version,
    notes: typeof spec.notes === 'string' ? spec.notes : '',
    file: spec.file,
    tampered: spec.tampered === true,
    ...(typeof spec.comment === 'string' ? { comment: spec.comment } : {}),
  };
}

export class UpdateBoard {
  private m_offer: UpdateOffer | null = null;
  private m_checks: UpdateCheckSeen[] = [];
  private m_secret: MinisignSecretKey | null = null;

  /** Offers `spec`: reads the file now; it is signed with the test key when a check asks. */
  offer(spec: UpdateOfferSpec): Reply {
    let bytes: Buffer;
    try {
      bytes = readFileSync(spec.file);
    } catch (error) {
      return fail(400, `cannot read ${spec.file}: ${String(error)}`);
    }
    this.m_offer = { ...spec, bytes, signatures: new Map(), date: new Date().toISOString() };
    return ok(this.describe(), 201);
  }

  private signature(offer: UpdateOffer, comment: string): string {
    let signature = offer.signatures.get(comment);
    if (signature === undefined) {
      this.m_secret ??= readSecretKey();
      signature = signMinisign(offer.bytes, this.m_secret, comment);
      offer.signatures.set(comment, signature);
    }
    return signature;
  }

  withdraw(): void {
    this.m_offer = null;
  }

  clear(): void {
    this.m_offer = null;
    this.m_checks = [];
  }

  describe() {
    const offer = this.m_offer;
    return {
      offer: offer && {
        version: offer.version,
        notes: offer.notes,
        file: offer.file,
        tampered: offer.tampered,
        size: offer.bytes.length,
        sha256: createHash('sha256').update(offer.bytes).digest('hex'),
      },
      checks: this.m_checks,
    };
  }

  /** GET /v2/check-update/pdv/{target}?version=&arch=: the manifest, or 204 when up to date. */
  check(target: string, query: URLSearchParams, origin: string): Reply {
    const running = query.get('version');
    const arch = query.get('arch');
    this.m_checks.push({ target, version: running, arch });
    const offer = this.m_offer;
    if (!offer || running === null || (compareVersions(offer.version, running) ?? 0) <= 0) {
      return { kind: 'raw', status: 204, contentType: 'text/plain', body: '' };
    }
    return ok({
      version: offer.version,
      notes: offer.notes,
      date: offer.date,
      url: `${origin}${UPDATE_FILES_PATH}${encodeURIComponent(offer.version)}/pdv`,
      signature: this.signature(
        offer,
        offer.comment ?? bindingComment(offer.version, target, arch ?? ''),
      ),
    });
  }

  /** GET /updates/files/{version}/pdv: the offered executable (tampered when asked). */
  file(version: string): Reply {
    const offer = this.m_offer;
    if (!offer || offer.version !== version) return fail(404, 'Arquivo não encontrado.');
    let body = offer.bytes;
    if (offer.tampered) {
      body = Buffer.from(offer.bytes);
      const last = body.length - 1;
      if (last >= 0) body[last] = (body[last] ?? 0) ^ 0xff;
    }
    return { kind: 'raw', status: 200, contentType: 'application/octet-stream', body };
  }

  /** Answers a request under the update paths, or null when the path is not one of them. */
  answer(method: string, url: URL, origin: string): Reply | null {
    const path = url.pathname;
    if (path.startsWith(CHECK_UPDATE_PATH)) {
      if (method !== 'GET') return fail(405, 'Método http inválido.');
      return this.check(
        decodeURIComponent(path.slice(CHECK_UPDATE_PATH.length)),
        url.searchParams,
        origin,
      );
    }
    if (path.startsWith(UPDATE_FILES_PATH)) {
      if (method !== 'GET') return fail(405, 'Método http inválido.');
      const [version = '', name] = path.slice(UPDATE_FILES_PATH.length).split('/');
      if (name !== 'pdv') return fail(404, 'Arquivo não encontrado.');
      return this.file(decodeURIComponent(version));
    }
    return null;
  }
}
