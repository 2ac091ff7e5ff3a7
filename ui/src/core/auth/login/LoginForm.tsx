import { PasswordInput, Stack, TextInput } from '@mantine/core';
import { IconLogin } from '@tabler/icons-react';
import { useState, type FormEvent, type Ref } from 'react';
import { BusyButton } from '../../../widgets/BusyButton';
import { validateLogin, type LoginErrors, type LoginValues } from './loginValidation';

export interface LoginFormProps {
  busy: boolean;
  onSubmit: (values: LoginValues) => void;
  /** The password field, which takes the focus again after a refused login. */
  passwordRef?: Ref<HTMLInputElement>;
}

export function LoginForm({ busy, onSubmit, passwordRef }: LoginFormProps) {
  const [values, setValues] = useState<LoginValues>({ username: '', password: '' });
  const [errors, setErrors] = useState<LoginErrors>({});

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const found = validateLogin(values);
    setErrors(found);
    if (Object.keys(found).length === 0) onSubmit(values);
  };

  return (
    <form onSubmit={submit} noValidate>
      <Stack>
        <TextInput
          name="username"
          label="Usuário:"
          placeholder="Digite o nome de usuário (login)"
          autoComplete="username"
          data-autofocus
          autoFocus
          size="md"
          value={values.username}
          error={errors.username}
          onChange={(event) => setValues({ ...values, username: event.currentTarget.value })}
        />
        <PasswordInput
          name="password"
          label="Senha:"
          placeholder="Digite a senha"
          autoComplete="current-password"
          ref={passwordRef}
          size="md"
          value={values.password}
          error={errors.password}
          onChange={(event) => setValues({ ...values, password: event.currentTarget.value })}
        />
        <BusyButton
          type="submit"
          busy={busy}
          fullWidth
          size="md"
          rightSection={busy ? undefined : <IconLogin size={18} />}
        >
          Entrar{' '}
        </BusyButton>
      </Stack>
    </form>
  );
}
