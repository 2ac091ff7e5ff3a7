import { TextInput, type MantineSize, type TextInputProps } from '@mantine/core';
import type { FocusEvent, KeyboardEvent, Ref } from 'react';
import { NumericFormat } from 'react-number-format';

export interface MoneyInputProps extends Omit<
  TextInputProps,
  'value' | 'defaultValue' | 'onChange' | 'onSubmit' | 'type' | 'size'
> {
  value: number | null | undefined;
  onChange: (amount: number) => void;
  /** Called on Enter with the current amount. */
  onSubmit?: (amount: number) => void;
  /** Mantine's size of the field (the HTML `size` attribute is not offered). */
  size?: MantineSize;
  /** The input element itself, for focusing it. */
  getInputRef?: Ref<HTMLInputElement>;
}

/** An amount in reais typed as "R$ 1.234,56"; always two decimals. */
export function MoneyInput({
  value,
  onChange,
  onSubmit,
  size,
  onFocus,
  ...props
}: MoneyInputProps) {
  // The whole amount is selected on focus, so the digits typed next replace it. Called after
  // the field has placed its caret (it reports focus on the next tick).
  const selectOnFocus = (event: FocusEvent<HTMLInputElement>) => {
    event.currentTarget.select();
    onFocus?.(event);
  };
  const submitOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && onSubmit) {
      event.preventDefault();
      onSubmit(value ?? 0);
    }
  };
  return (
    <NumericFormat
      {...props}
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
      value={value ?? ''}
      onValueChange={({ floatValue }) => onChange(floatValue ?? 0)}
      onKeyDown={submitOnEnter}
      onFocus={selectOnFocus}
    />
  );
}
