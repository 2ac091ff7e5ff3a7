import { describe, expect, it } from 'vitest';
import { makeStatementPrintJob, printedAt } from './statementPrintJob';

describe('statement print job', () => {
  it('carries the sections, the point of sale, the operator and the time', () => {
    const record = {
      status: 'aberto',
      valor: 150,
      lancamentoList: [
        { tipo: 1, data: '15/12/2026 08:00:00', valor: 100, descricao: 'Abertura' },
        { tipo: 5, data: '15/12/2026 09:00:00', valor: 50, descricao: 'Vendas em dinheiro' },
      ],
    };
    const user = { name: 'Tesouraria', pontovenda: { id: 7, nome: 'Bilheteria 1' } };
    const when = new Date(2026, 11, 15, 18, 5);
    const job = makeStatementPrintJob(record, user, when);
    expect(job.action).toBe('printStatement');
    expect(job.payload).toMatchObject({
      pontoVenda: 'Bilheteria 1',
      operador: 'Tesouraria',
      dataHora: printedAt(when),
    });
    expect(printedAt(when)).toBe('15/12/2026 18:05');
    const sections = (job.payload as { secoes: { titulo: string; linhas: unknown[] }[] }).secoes;
    expect(sections.map((section) => section.titulo)).toEqual([
      'Abertura de Caixa',
      'Entradas',
      'Saídas',
      'Totais',
    ]);
    expect(sections[3].linhas).toContainEqual({
      titulo: 'Dinheiro em caixa',
      valor: 'R$ 150,00',
      destaque: true,
    });
  });
});
