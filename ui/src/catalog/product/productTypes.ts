export interface ProductCategory {
  id: number;
  nome: string;
}

/** A bar product of the event; `estoque` bounds the quantity of its cart line. */
export interface Product {
  id: number;
  nome: string;
  valor: number;
  imagem?: { url?: string | null } | null;
  categoria: ProductCategory;
  estoque: number;
  [member: string]: unknown;
}
