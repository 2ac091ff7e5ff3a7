import { Center, Text } from '@mantine/core';
import { useEffect } from 'react';
import { invoke } from '../../native';

export function HomeScreen() {
  useEffect(() => {
    invoke('close_splashscreen').catch(() => undefined);
  }, []);
  return (
    <Center h="100vh">
      <Text>Início</Text>
    </Center>
  );
}
