export interface LoginValues {
  username: string;
  password: string;
}

export type LoginErrors = Partial<Record<keyof LoginValues, string>>;

/** Messages under the fields; an empty record means the values may be sent. */
export function validateLogin({ username, password }: LoginValues): LoginErrors {
  const errors: LoginErrors = {};
  if (username.length < 2) errors.username = 'O nome de usuário deve ter ao menos 2 caracteres.';
  else if (username.length > 50)
    errors.username = 'O nome de usuário deve ter no máximo 50 caracteres.';
  if (password.length < 2) errors.password = 'A senha deve ter ao menos 2 caracteres.';
  else if (password.length > 50) errors.password = 'A senha deve ter no máximo 50 caracteres.';
  return errors;
}
