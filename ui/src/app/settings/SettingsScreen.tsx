import { Text } from '@mantine/core';

export function SettingsScreen() {
  return <Text>Ajustes</Text>;
}
