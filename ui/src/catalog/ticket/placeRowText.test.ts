import { describe, expect, it } from 'vitest';
import { makeSector } from '../testing/catalogFixtures';
import { placeRowText } from './placeRowText';

const types = [
  { id: 1, nome: 'Inteira', valor: 10 },
  { id: 2, nome: 'Meia', valor: 5 },
];

describe('placeRowText', () => {
  it.each([
    ['area', undefined, 5, '5 lugares - R$ 50,00'],
    ['area', undefined, 0, '0 lugares - Indisponível'],
    ['mesa', 'pacote', 4, '4 lugares - R$ 40,00'],
    ['mesa', 'pacote', 0, '0 lugares - Indisponível'],
    ['mesa', 'lugar', 0, 'Indisponível'],
    ['mesa', 'lugar', 1, '1 lugar disponível'],
    ['mesa', 'lugar', 3, '3 lugares disponíveis'],
    ['mesa', undefined, 2, '2 lugares disponíveis'],
    ['cadeira', undefined, 1, ''],
    ['camarote', undefined, 6, '6 lugares'],
  ])('a place of a %s sector sold by %s with q %i reads %j', (kind, sale, q, text) => {
    const sector = makeSector({ tipo: { nome: kind }, tipo_venda: sale });
    expect(placeRowText(sector, { id: 1, nome: 'Mesa 1', quantidade_lugar: q }, types)).toBe(text);
  });
});
