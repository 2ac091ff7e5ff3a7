import { Button, Group, Modal, Text } from '@mantine/core';

export interface LoginErrorDialogProps {
  error: string | null;
  onClose: () => void;
}

export function LoginErrorDialog({ error, onClose }: LoginErrorDialogProps) {
  return (
    <Modal opened={Boolean(error)} onClose={onClose} title="Ops, há algo errado! :(" centered>
      <Text size="sm" style={{ whiteSpace: 'pre-line' }}>
        {error}
      </Text>
      <Group justify="flex-end" mt="md">
        <Button onClick={onClose}>Ok, entendi!</Button>
      </Group>
    </Modal>
  );
}
