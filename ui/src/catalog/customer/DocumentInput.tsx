import { TextInput } from '@mantine/core';
import type { KeyboardEvent, Ref } from 'react';
import { NumberFormatBase, patternFormatter } from 'react-number-format';

const CPF_PATTERN = '###.###.###-##';
const CNPJ_PATTERN = '##.###.###/####-##';
const MASK = '_';

/** CPF mask up to 11 digits, CNPJ mask from the 12th, without placeholders for missing digits. */
function formatDocument(value: string): string {
  const digits = value.replace(/\D/g, '').slice(0, 14);
  if (!digits) return '';
  const pattern = digits.length <= 11 ? CPF_PATTERN : CNPJ_PATTERN;
  const masked = patternFormatter(digits, { format: pattern, mask: MASK });
  return masked.split(MASK)[0].replace(/[.\-/]$/, '');
}

export interface DocumentInputProps {
  digits: string;
  disabled: boolean;
  inputRef: Ref<HTMLInputElement>;
  onDigitsChange: (digits: string) => void;
  onEnter: () => void;
}

export function DocumentInput({
  digits,
  disabled,
  inputRef,
  onDigitsChange,
  onEnter,
}: DocumentInputProps) {
  return (
    <NumberFormatBase
      customInput={TextInput}
      getInputRef={inputRef}
      value={digits}
      valueIsNumericString
      format={formatDocument}
      removeFormatting={(value) => value.replace(/\D/g, '').slice(0, 14)}
      getCaretBoundary={(formatted) => Array.from({ length: formatted.length + 1 }, () => true)}
      onValueChange={({ value }) => onDigitsChange(value)}
      onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
        if (event.key === 'Enter') onEnter();
      }}
      disabled={disabled}
      inputMode="numeric"
      aria-label="CPF ou CNPJ"
      size="xl"
      styles={{ input: { textAlign: 'center', fontWeight: 700 } }}
      style={{ flex: 1 }}
    />
  );
}
