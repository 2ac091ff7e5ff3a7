import type { Product } from '../../catalog/product/productTypes';

/** Lower case without accents: "Pão de Açúcar" and "PAO DE ACUCAR" compare equal. */
export function foldText(text: string): string {
  return text
    .toLowerCase()
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '');
}

/** The products of the category (when one is active) whose name contains the search text. */
export function filterProducts(
  products: readonly Product[],
  categoryId: number | null,
  search: string,
): Product[] {
  const wanted = foldText(search);
  return products.filter(
    (product) =>
      (categoryId === null || product.categoria?.id === categoryId) &&
      (wanted === '' || foldText(product.nome ?? '').includes(wanted)),
  );
}

/** Distinct categories in the order they first appear in the list. */
export function categoriesInListOrder(products: readonly Product[]): Product['categoria'][] {
  const seen = new Map<number, Product['categoria']>();
  for (const product of products) {
    if (product.categoria && !seen.has(product.categoria.id)) {
      seen.set(product.categoria.id, product.categoria);
    }
  }
  return [...seen.values()];
}
