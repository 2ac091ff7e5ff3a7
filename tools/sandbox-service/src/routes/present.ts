// Records as the terminal receives them.
import { availabilityKey } from '../seed/load-seed.ts';
import type { SandboxState } from '../state/sandbox-state.ts';
import type { Account, Customer, Product, SandboxEvent, Sector } from '../state/types.ts';

type PictureUrl = (name: string) => string;

export function presentUser(account: Account, pictureUrl: PictureUrl): Record<string, unknown> {
  const user = structuredClone(account.user);
  const owner = user.owner
    ? {
        ...user.owner,
        logo: account.ownerLogo ? { printingThermal: pictureUrl(account.ownerLogo) } : {},
      }
    : null;
  return { ...user, owner };
}

export function presentEvent(event: SandboxEvent, pictureUrl: PictureUrl): Record<string, unknown> {
  const record: Record<string, unknown> = {
    id: event.id,
    titulo: event.titulo,
    data: event.data,
    hora: event.hora,
    imagem: event.imagem ? { url: pictureUrl(event.imagem) } : {},
    tipo: event.tipo,
    tem_sessao: event.sessaoList.length > 0 ? 1 : 0,
    tem_ingresso: event.tem_ingresso,
    tem_produto: event.tem_produto,
    sessaoList: structuredClone(event.sessaoList),
  };
  if (event.taxacartao) record.taxacartao = structuredClone(event.taxacartao);
  return record;
}

export function presentSector(sector: Sector): Record<string, unknown> {
  return {
    id: sector.id,
    nome: sector.nome,
    tipo: { ...sector.tipo },
    tipo_venda: sector.tipo_venda,
    tem_mapa: sector.tem_mapa,
  };
}

/** The list member that carries a sector's places, named after its kind. */
export function placeListName(sector: Sector): 'areaList' | 'mesaList' | 'cadeiraList' | null {
  switch (sector.tipo.nome) {
    case 'area':
      return 'areaList';
    case 'mesa':
      return 'mesaList';
    case 'cadeira':
      return 'cadeiraList';
    default:
      return null;
  }
}

export function presentAvailability(
  state: SandboxState,
  sector: Sector,
  session: string | null,
): Record<string, unknown> {
  const record: Record<string, unknown> = {
    id: sector.id,
    nome: sector.nome,
    tipoingressoList: sector.tipoingressoList.map((t) => ({ ...t })),
  };
  if (sector.lugares) {
    const places = sector.lugares.map((p) => ({
      id: p.id,
      nome: p.nome,
      quantidade_lugar: state.availability.get(availabilityKey(sector.id, p.id, session)) ?? 0,
    }));
    record[placeListName(sector) ?? 'areaList'] = places;
    record.quantidade_lugar = places.reduce((sum, p) => sum + p.quantidade_lugar, 0);
  } else {
    record.quantidade_lugar =
      state.availability.get(availabilityKey(sector.id, null, session)) ?? 0;
  }
  return record;
}

export function presentProduct(product: Product, pictureUrl: PictureUrl): Record<string, unknown> {
  return {
    id: product.id,
    nome: product.nome,
    valor: product.valor,
    imagem: product.imagem ? { url: pictureUrl(product.imagem) } : {},
    categoria: { ...product.categoria },
    estoque: product.estoque,
  };
}

export function presentCustomer(customer: Customer): Record<string, unknown> {
  return { ...customer };
}
