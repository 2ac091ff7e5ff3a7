/** What the cash operation dialog can do to the register. */
export type CashOperationKind = 'addition' | 'withdrawal' | 'closing';

export interface CashOperation {
  title: string;
  textBefore: string;
  textAfter: string;
  withAmount: boolean;
  /** The user's permission that guards it. */
  permission: 'cashierAddCash' | 'cashierSubCash' | 'cashierClose';
  pinTitle: string;
}

export const CASH_OPERATIONS: Record<CashOperationKind, CashOperation> = {
  addition: {
    title: 'Reforço de Caixa',
    textBefore: 'Informe o valor a ser adicionado ao caixa.',
    textAfter: 'Operação realizada com sucesso! :)',
    withAmount: true,
    permission: 'cashierAddCash',
    pinTitle: 'Autorizar reforço de caixa',
  },
  withdrawal: {
    title: 'Sangria de Caixa',
    textBefore: 'Informe o valor a ser retirado do caixa.',
    textAfter: 'Operação realizada com sucesso! :)',
    withAmount: true,
    permission: 'cashierSubCash',
    pinTitle: 'Autorizar sangria de caixa',
  },
  closing: {
    title: 'Fechar Caixa',
    textBefore: 'Tem certeza que deseja fechar o Caixa?',
    textAfter: 'Caixa fechado com sucesso! :)',
    withAmount: false,
    permission: 'cashierClose',
    pinTitle: 'Autorizar fechamento de caixa',
  },
};

/** "yes" allows, "yesWithPIN" allows after the PIN dialog, anything else refuses. */
export type PermissionGrant = 'allowed' | 'withPin' | 'refused';

export function grantOf(value: string | undefined): PermissionGrant {
  if (value === 'yes') return 'allowed';
  if (value === 'yesWithPIN') return 'withPin';
  return 'refused';
}
