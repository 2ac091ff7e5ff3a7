import { Center, Image, Loader, Stack, Text } from '@mantine/core';

/** Shown until the session and the register are settled; the splash window still covers it. */
export function WaitingView() {
  return (
    <Center h="100vh">
      <Stack align="center" gap="lg">
        <Image
          src="/assets/images/logo-bilhera.png"
          alt="Logo Bilhera"
          w={450}
          h={80}
          fit="contain"
        />
        <Loader size="xl" />
        <Text>Aguarde enquanto a aplicação é carregada...</Text>
      </Stack>
    </Center>
  );
}
