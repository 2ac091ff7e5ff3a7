/** "03/01/2027 às 18:00": until when a reserve may be sold from. */
export function untilText(epochMs: number): string {
  const d = new Date(epochMs);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(d.getDate())}/${two(d.getMonth() + 1)}/${d.getFullYear()} às ${two(d.getHours())}:${two(d.getMinutes())}`;
}

export const RESERVE_INTRO_TEXT =
  'Reserve ingressos ou produtos para continuar vendendo quando a rede cair. O que for reservado sai da venda online até ser vendido ou devolvido.';
export const RESERVE_EXPIRED_TEXT =
  'Nada é vendido de uma reserva vencida: o servidor já devolveu o que sobrou à venda online.';
export const RETURN_CONFIRM_TEXT =
  'Os códigos não vendidos voltam para a venda online e não poderão ser vendidos offline. Deseja continuar?';
