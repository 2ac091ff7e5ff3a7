// A ticket sale from the sale home to the printed tickets: session, a seat, two ticket types,
// a coupon, cash with change, and one cut page per ticket whose QR code is the ticket's code.
import assert from 'node:assert/strict';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { decode_qr_codes } from '../harness/printer.mjs';
import {
  click_matching,
  fill_placeholder,
  open_sale_screen,
  press_in,
  sandbox_orders,
  sandbox_requests,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, click_text, fill, text_shown, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

scenario(
  'a seat and two ticket types with a coupon, paid in cash, print one page per ticket',
  async (run) => {
    seed_printer(run.settings_path, run.printer.host);
    const driver = await run.launch();
    await log_in(driver, accounts.box_office);
    await choose_event(driver, 'Teatro em Temporada');
    await wait_for_text(driver, 'Registre a venda de ingressos');
    await open_sale_screen(driver, 'tickets');

    // The event has sessions: its own date until one is chosen.
    await wait_for_text(driver, 'Trocar evento');
    await click_matching(driver, '^[A-ZÁÂÃÉÊÍÓÔÕÚÇ]+ - \\d\\d/\\d\\d');
    await wait_for_text(driver, 'Trocar sessão');

    // A numbered seat of the "cadeira" sector goes into the cart whole.
    await click_text(driver, 'Frisas');
    await wait_for_text(driver, 'Frisa 1');
    await click_button(driver, 'Selecionar');
    await wait_for_labelled_text(driver, 'Frisas - Frisa 1', '1x Frisa');

    // Two ticket types of the free-seating sector.
    await click_button(driver, 'Trocar setor');
    await click_text(driver, 'Plateia');
    await press_in(driver, 'Inteira', 'Aumentar');
    await press_in(driver, 'Meia-entrada', 'Aumentar');
    await wait_for_labelled_text(driver, 'Plateia', '1x Meia-entrada');
    await wait_for_labelled_text(driver, 'Plateia', '1x Inteira');
    await screenshot_at(driver, 'ticket-sale', 1024, 768);
    await screenshot_at(driver, 'ticket-sale', 1920, 1080);

    await click_button(driver, 'Cupom');
    await wait_for_text(driver, 'Aplicar cupom de desconto na venda');
    await fill_placeholder(driver, 'Código do cupom', 'desc10');
    await click_button(driver, 'Confirmar');
    // 110 + 80 + 40 = 230, 10 % off, R$ 2,00 fee per ticket
    await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 213,00');

    await click_button(driver, 'Pagamento');
    await wait_for_text(driver, 'Resumo da Venda');
    await wait_for_labelled_text(driver, 'Total a pagar', 'R$ 213,00');
    assert.ok(await text_shown(driver, '3 ITENS'));
    await screenshot_at(driver, 'checkout', 1024, 768);
    await click_button(driver, 'Dinheiro');
    await wait_for_text(driver, 'Pagamento em dinheiro');
    await fill(driver, 'Valor pago:', '250');
    await wait_for_text(driver, 'R$ 37,00');
    await screenshot_at(driver, 'cash', 1024, 768);
    const since = run.printer.pages().length;
    await click_button(driver, 'Confirmar');

    await wait_for_sale_finished(driver);
    await screenshot_at(driver, 'sale-result', 1024, 768);
    const [order] = await sandbox_orders(run.sandbox);
    const tickets = (order.order ?? order).ticketList;
    assert.equal(tickets.length, 3);
    const pages = await run.printer.wait_for_pages(3, { since, timeout_ms: 30000 });
    for (const [index, ticket] of tickets.entries()) {
      assert.ok(pages[index].cut, `page ${index + 1} is cut`);
      assert.deepEqual(
        await decode_qr_codes(pages[index].png),
        [ticket.codigo],
        `page ${index + 1}`,
      );
    }

    const [request] = await sandbox_requests(run.sandbox, 'POST', '/pedidos');
    const body = request.body;
    assert.deepEqual(Object.keys(body), [
      'cadastro',
      'evento',
      'pagamento',
      'cupom',
      'ingressoList',
    ]);
    assert.deepEqual(body.cadastro, { id: null, cpf_cnpj: '00000000000' });
    assert.deepEqual(body.evento, { id: 102 });
    assert.deepEqual(Object.keys(body.pagamento), [
      'gateway',
      'status',
      'amount',
      'parcelamento',
      'method',
      'date',
    ]);
    assert.equal(body.pagamento.gateway, 'external');
    assert.equal(body.pagamento.status, 'paid');
    assert.equal(body.pagamento.amount, 213);
    assert.equal(body.pagamento.parcelamento, 1);
    assert.deepEqual(body.pagamento.method, { id: 1, name: 'other' });
    assert.match(body.pagamento.date, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    assert.equal(String(body.cupom).toUpperCase(), 'DESC10');
    assert.equal(body.ingressoList.length, 2);
    const [seat, free] = body.ingressoList;
    assert.deepEqual(Object.keys(seat), ['setor', 'tipoingressoList', 'sessao', 'cadeira']);
    assert.equal(seat.setor, 1022);
    assert.equal(seat.cadeira, 41);
    assert.deepEqual(seat.tipoingressoList, [{ id: 10221, quantidade: 1 }]);
    assert.deepEqual(Object.keys(free), ['setor', 'tipoingressoList', 'sessao']);
    assert.equal(free.setor, 1021);
    assert.equal(free.sessao, seat.sessao);
    assert.deepEqual(free.tipoingressoList, [
      { id: 10211, quantidade: 1 },
      { id: 10212, quantidade: 1 },
    ]);

    // "Nova venda" returns to the screen with an empty cart.
    await click_button(driver, 'Nova venda');
    await wait_for_text(driver, 'Nenhum item foi adicionado!');
  },
);
