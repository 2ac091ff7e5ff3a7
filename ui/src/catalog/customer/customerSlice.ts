import { createSlice, isAnyOf } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { getErrorText } from '../../core/api/errorText';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { CustomerService } from './CustomerService';
import { typedCustomerOf } from './typedCustomer';
import type { Customer, CustomerReadyData } from './customerTypes';

export interface CustomerState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  activeCustomer: Customer | null;
  error: string | null;
}

const initialState: CustomerState = { status: 'idle', activeCustomer: null, error: null };

export const findCustomer = createStoreThunk(
  'customer/findCustomer',
  async ({ document }: { document: string }, { dispatch, rejectWithValue }) => {
    try {
      return await CustomerService.find({ document });
    } catch (failure) {
      reportStoreFailure('findCustomer', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

interface CustomerData {
  name: string;
  document: string;
  email: string;
  phone: string;
}

export const registerCustomer = createStoreThunk(
  'customer/registerCustomer',
  async ({ name, document, email, phone }: CustomerData, { dispatch, rejectWithValue }) => {
    try {
      const record = { cpf_cnpj: document, nome: name, email, celular: phone };
      const { id } = await CustomerService.register(record);
      return { ...record, id, atualizavel: email !== '' } satisfies Customer;
    } catch (failure) {
      reportStoreFailure('registerCustomer', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

export const updateCustomer = createStoreThunk(
  'customer/updateCustomer',
  async (
    { id, document, name, email, phone }: CustomerData & { id: number },
    { dispatch, rejectWithValue },
  ) => {
    try {
      await CustomerService.update(id, { nome: name, email, celular: phone });
      // No `atualizavel`: the terminal does not change this registration again.
      return { id, nome: name, cpf_cnpj: document, email, celular: phone } satisfies Customer;
    } catch (failure) {
      reportStoreFailure('updateCustomer', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/**
 * The registration of a buyer typed offline, once the service answers again before the sale is
 * sent: the one with that document, or a new one made from what was typed.
 */
export const registerTypedCustomer = createStoreThunk(
  'customer/registerTypedCustomer',
  async (typed: Customer, { dispatch, rejectWithValue }) => {
    try {
      const found = await CustomerService.find({ document: typed.cpf_cnpj });
      if (found) return found;
      const record = {
        cpf_cnpj: typed.cpf_cnpj,
        nome: typed.nome ?? '',
        email: typed.email ?? '',
        celular: typed.celular ?? '',
      };
      const { id } = await CustomerService.register(record);
      return { ...record, id } satisfies Customer;
    } catch (failure) {
      reportStoreFailure('registerTypedCustomer', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

const customerSlice = createSlice({
  name: 'customer',
  initialState,
  reducers: {
    clearCustomer: () => initialState,
    /** The buyer as typed, unknown to the service: offline, it is registered with the sale. */
    takeTypedCustomer: (state, { payload }: { payload: CustomerReadyData }) => {
      state.activeCustomer = typedCustomerOf(payload);
      state.status = 'ready';
      state.error = null;
    },
  },
  extraReducers: (builder) => {
    builder
      .addMatcher(
        isAnyOf(
          findCustomer.pending,
          registerCustomer.pending,
          updateCustomer.pending,
          registerTypedCustomer.pending,
        ),
        (state) => {
          state.status = 'loading';
        },
      )
      .addMatcher(
        isAnyOf(
          findCustomer.fulfilled,
          registerCustomer.fulfilled,
          updateCustomer.fulfilled,
          registerTypedCustomer.fulfilled,
        ),
        (state, { payload }) => {
          state.activeCustomer = payload;
          state.status = 'ready';
          state.error = null;
        },
      )
      .addMatcher(
        isAnyOf(
          findCustomer.rejected,
          registerCustomer.rejected,
          updateCustomer.rejected,
          registerTypedCustomer.rejected,
        ),
        (state, { payload }) => {
          state.status = 'error';
          state.error = payload ?? null;
        },
      );
  },
});

export const { clearCustomer, takeTypedCustomer } = customerSlice.actions;
export default customerSlice.reducer;

type WithCustomer = Pick<RootState, 'customer'>;

export const selectActiveCustomer = (state: WithCustomer) => state.customer.activeCustomer;
export const selectCustomerStatus = (state: WithCustomer) => state.customer.status;
export const selectCustomerError = (state: WithCustomer) => state.customer.error;
export const selectHasActiveCustomer = (state: WithCustomer) =>
  state.customer.activeCustomer !== null;
