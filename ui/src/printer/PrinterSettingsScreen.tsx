import { Text } from '@mantine/core';

export function PrinterSettingsScreen() {
  return <Text>Impressora</Text>;
}
