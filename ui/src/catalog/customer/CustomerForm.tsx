import { Group, Stack, Switch, Text, TextInput } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { PatternFormat } from 'react-number-format';
import { focusLater } from './focusLater';
import { isValidEmail, isValidMobile, isValidName, onlyDigits } from './customerRules';
import type { Customer, CustomerReadyData } from './customerTypes';

const FOCUS_DELAY_MS = 500;

type Field = 'name' | 'phone' | 'email';

const capitaliseWords = (text: string) =>
  text.replace(
    /(^|\s)(\S)/g,
    (_match, space: string, letter: string) => space + letter.toUpperCase(),
  );

export interface CustomerFormProps {
  customer: Customer | null;
  document: string;
  onReadyChange: (data: CustomerReadyData | null) => void;
}

/** Name, mobile and e-mail of the buyer, completed only where the registration allows it. */
export function CustomerForm({ customer, document, onReadyChange }: CustomerFormProps) {
  const updatable = !customer || customer.atualizavel === true;
  const [name, setName] = useState(customer?.nome ?? '');
  const [phone, setPhone] = useState(onlyDigits(customer?.celular ?? ''));
  const [email, setEmail] = useState(customer?.email ?? '');
  const [sendEmail, setSendEmail] = useState(Boolean(customer?.email));
  const [focused, setFocused] = useState<Field | null>(null);
  const nameRef = useRef<HTMLInputElement>(null);
  const phoneRef = useRef<HTMLInputElement>(null);
  const emailRef = useRef<HTMLInputElement>(null);

  const emailSwitchShown = !(customer?.id && customer?.email);
  const emailShown = !emailSwitchShown || sendEmail;
  const errors = {
    name: name !== '' && !isValidName(name) ? 'Digite o nome e sobrenome' : null,
    phone: phone !== '' && !isValidMobile(phone) ? 'Digite um número de celular válido' : null,
    email: emailShown && email !== '' && !isValidEmail(email) ? 'Digite um e-mail válido' : null,
  };
  const shownError = (field: Field) => (updatable && focused !== field ? errors[field] : null);

  useEffect(() => {
    if (name) return undefined;
    return focusLater(nameRef, FOCUS_DELAY_MS);
    // Only when the form is first shown.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const ready =
    name !== '' &&
    phone !== '' &&
    (email !== '' || !emailShown) &&
    !errors.name &&
    !errors.phone &&
    !errors.email;
  const readyEmail = emailShown ? email : '';
  useEffect(() => {
    onReadyChange(ready ? { name: name.trim(), phone, email: readyEmail, document } : null);
  }, [ready, name, phone, readyEmail, document, onReadyChange]);

  const turnEmail = (on: boolean) => {
    setSendEmail(on);
    if (on && !email) focusLater(emailRef, FOCUS_DELAY_MS);
  };

  return (
    <Stack gap="sm">
      <TextInput
        ref={nameRef}
        aria-label="Nome"
        placeholder="Digite o nome e sobrenome"
        value={name}
        disabled={Boolean(customer?.nome) || !updatable}
        error={shownError('name')}
        onChange={(event) => setName(capitaliseWords(event.currentTarget.value))}
        onFocus={() => setFocused('name')}
        onBlur={() => setFocused(null)}
        onKeyDown={(event) => event.key === 'Enter' && phoneRef.current?.focus()}
      />
      <PatternFormat
        customInput={TextInput}
        getInputRef={phoneRef}
        format="(##) #####-####"
        aria-label="Celular"
        placeholder="Digite o celular"
        inputMode="numeric"
        value={phone}
        valueIsNumericString
        disabled={Boolean(customer?.celular) || !updatable}
        error={shownError('phone')}
        onValueChange={({ value }) => setPhone(value)}
        onFocus={() => setFocused('phone')}
        onBlur={() => setFocused(null)}
        onKeyDown={(event) => event.key === 'Enter' && sendEmail && emailRef.current?.focus()}
      />
      {emailSwitchShown && (
        <Group justify="space-between">
          <Text size="sm">Enviar ingressos por e-mail</Text>
          <Switch
            aria-label="Enviar ingressos por e-mail"
            checked={sendEmail}
            onChange={(event) => turnEmail(event.currentTarget.checked)}
          />
        </Group>
      )}
      {emailShown && (
        <TextInput
          ref={emailRef}
          type="email"
          aria-label="E-mail"
          placeholder="Digite o e-mail"
          inputMode="email"
          autoComplete="off"
          autoCapitalize="none"
          value={email}
          disabled={Boolean(customer?.email)}
          error={shownError('email')}
          onChange={(event) => setEmail(event.currentTarget.value)}
          onFocus={() => setFocused('email')}
          onBlur={() => setFocused(null)}
        />
      )}
    </Stack>
  );
}
