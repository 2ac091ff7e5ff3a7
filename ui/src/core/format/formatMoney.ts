/** Display text of an amount in reais: "R$ 1.234,56", minus sign after "R$ ". */
export function formatMoney(value: unknown): string {
  const amount = Number(value);
  const number = Number.isFinite(amount) && value !== null && value !== '' ? amount : 0;
  // toFixed rounds on the exact binary value, ties away from zero.
  const [whole, cents] = Math.abs(number).toFixed(2).split('.');
  // Thousands with '.', cents after ','.
  const grouped = whole.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
  return `R$ ${number < 0 ? '-' : ''}${grouped},${cents}`;
}
