import { TextInput, type MantineSize, type TextInputProps } from '@mantine/core';
import type { ClipboardEvent, FocusEvent, KeyboardEvent, Ref } from 'react';
import { NumericFormat } from 'react-number-format';
import { isMoneyKey, parsePastedAmount, withinMoneyDigits } from './moneyText';

export interface MoneyInputProps extends Omit<
  TextInputProps,
  'value' | 'defaultValue' | 'onChange' | 'onSubmit' | 'type' | 'size'
> {
  /** The amount, or null for an empty field. */
  value: number | null | undefined;
  /** The amount typed, or null when the field was emptied: no amount, not 0. */
  onChange: (amount: number | null) => void;
  /** Called on Enter with the current amount. */
  onSubmit?: (amount: number | null) => void;
  /** Mantine's size of the field (the HTML `size` attribute is not offered). */
  size?: MantineSize;
  /** The input element itself, for focusing it. */
  getInputRef?: Ref<HTMLInputElement>;
}

/** What every money field takes, told under it: digits are whole reais, cents follow a comma. */
export const MONEY_HINT = 'Valor em reais; centavos após a vírgula (ex.: 150,50).';

/** An amount in reais typed as "R$ 1.234,56"; always two decimals. */
export function MoneyInput({
  value,
  onChange,
  onSubmit,
  size,
  onFocus,
  description = MONEY_HINT,
  ...props
}: MoneyInputProps) {
  // The whole amount is selected on focus, so the digits typed next replace it. Called after
  // the field has placed its caret (it reports focus on the next tick).
  const selectOnFocus = (event: FocusEvent<HTMLInputElement>) => {
    event.currentTarget.select();
    onFocus?.(event);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && onSubmit) {
      event.preventDefault();
      onSubmit(value ?? null);
      return;
    }
    // A letter or sign is refused, not dropped silently from what the operator meant.
    const typed = event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey;
    if (typed && !isMoneyKey(event.key)) event.preventDefault();
  };
  // A pasted text is read whole: an amount replaces the field, anything else leaves it as it was.
  const onPaste = (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    const amount = parsePastedAmount(event.clipboardData.getData('text'));
    if (amount !== null) onChange(amount);
  };
  return (
    <NumericFormat
      {...props}
      description={description}
      // Passed on to the Mantine field; NumericFormat's own typing knows only the HTML one.
      {...({ size } as object)}
      customInput={TextInput}
      inputMode="decimal"
      prefix="R$ "
      thousandSeparator="."
      decimalSeparator=","
      decimalScale={2}
      fixedDecimalScale
      allowNegative={false}
      isAllowed={({ value: digits }) => withinMoneyDigits(digits)}
      value={value ?? ''}
      onValueChange={({ floatValue }) => onChange(floatValue ?? null)}
      onKeyDown={onKeyDown}
      onPaste={onPaste}
      onFocus={selectOnFocus}
    />
  );
}
