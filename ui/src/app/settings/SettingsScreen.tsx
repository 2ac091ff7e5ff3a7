import { Divider, Group, Stack, Text, ThemeIcon, Title, UnstyledButton } from '@mantine/core';
import { IconPrinter, IconRefresh, type Icon } from '@tabler/icons-react';
import { Link } from 'react-router';
import { ScreenFrame } from '../frame/ScreenFrame';
import classes from './SettingsScreen.module.css';

interface SettingsEntry {
  icon: Icon;
  heading: string;
  text: string;
  to: string;
}

const ENTRIES: readonly SettingsEntry[] = [
  {
    icon: IconPrinter,
    heading: 'Configurar impressora',
    text: 'Configure a impressora para impressão de ingressos e fichas.',
    to: '/settings/printer',
  },
  {
    icon: IconRefresh,
    heading: 'Sincronizar configurações',
    text: 'Sincronize as configurações do ponto de venda.',
    to: '/settings/sync',
  },
];

/** Route "/settings": the menu of the settings screens. */
export function SettingsScreen() {
  return (
    <ScreenFrame title="Ajustes" description="Selecione a opção de configuração desejada.">
      <Stack gap={0}>
        {ENTRIES.map(({ icon: EntryIcon, heading, text, to }) => (
          <div key={to}>
            <UnstyledButton component={Link} to={to} className={classes.entry}>
              <Group wrap="nowrap">
                <ThemeIcon variant="light" size={48} radius="md">
                  <EntryIcon size={28} />
                </ThemeIcon>
                <div>
                  <Title order={4}>{heading}</Title>
                  <Text size="sm" c="dimmed">
                    {text}
                  </Text>
                </div>
              </Group>
            </UnstyledButton>
            <Divider />
          </div>
        ))}
      </Stack>
    </ScreenFrame>
  );
}
