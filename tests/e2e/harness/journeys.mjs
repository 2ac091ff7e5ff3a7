// Steps that several journeys share, written as the operator does them.
import {
  click_button,
  click_named,
  click_text,
  fill,
  wait_for_route,
  wait_for_text,
} from './ui.mjs';

/** Seeded accounts of the sandbox service that the scenarios use. */
export const accounts = {
  // tickets and products, no cash register control, five events
  box_office: { username: 'bilheteria', password: 'bilheteria123', name: 'Ana Bilheteira' },
  // its only event is of kind "unico"; tickets and products
  single_event: { username: 'unico', password: 'unico123' },
  // products only, one ordinary event
  bar: { username: 'bar', password: 'bar123' },
};

/** Logs in from the login screen and waits until the application has left it. */
export async function log_in(driver, { username, password }) {
  await wait_for_route(driver, '/login');
  await fill(driver, 'Usuário:', username);
  await fill(driver, 'Senha:', password);
  await click_button(driver, 'Entrar');
  await wait_for_route(driver, '/');
}

/** From the event list, opens the event with this title. */
export async function choose_event(driver, title) {
  await wait_for_text(driver, 'Selecione o evento que deseja utilizar.');
  await click_text(driver, title);
}

/** Logs out through the header's button and its confirmation. */
export async function log_out(driver) {
  await click_named(driver, 'Sair');
  await wait_for_text(driver, 'Tem certeza que deseja sair?');
  await click_button(driver, 'Confirmar');
  await wait_for_route(driver, '/login');
}
