import { Text } from '@mantine/core';

export function LoginScreen() {
  return <Text>Ponto de Venda</Text>;
}
