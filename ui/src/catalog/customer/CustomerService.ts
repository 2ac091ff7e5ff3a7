import { ApiClient } from '../../core/api/ApiClient';
import type { Customer } from './customerTypes';

class CustomerServiceImpl {
  /** The first registration with that document and/or e-mail, or null. */
  async find({ document, email }: { document?: string; email?: string }): Promise<Customer | null> {
    if (!document && !email) {
      throw new Error('Necessário informar um CPF/CNPJ ou e-mail para buscar o cadastro!');
    }
    const params: Record<string, string> = {};
    if (document) params.cpf_cnpj = document;
    if (email) params.email = email;
    const { data } = await ApiClient.get<Customer[] | null>('/cadastros', { params });
    return Array.isArray(data) && data.length > 0 ? data[0] : null;
  }

  async register(customer: Omit<Customer, 'id'>): Promise<{ id: number }> {
    const { data } = await ApiClient.post<{ id: number }>('/cadastros', customer);
    return data;
  }

  async update(
    id: number,
    { nome, email, celular }: { nome: string; email: string; celular: string },
  ): Promise<void> {
    await ApiClient.patch(`/cadastros/${id}`, { nome, email, celular });
  }
}

export const CustomerService = new CustomerServiceImpl();
