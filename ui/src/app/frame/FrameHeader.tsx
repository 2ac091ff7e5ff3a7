import { Anchor, Divider, Group, Image } from '@mantine/core';
import { NavLink } from 'react-router';
import { ThemeButton } from '../../widgets/ThemeButton';
import { LogoutButton } from './LogoutButton';

const LINKS = [
  { label: 'Início', to: '/' },
  { label: 'Ajustes', to: '/settings' },
  { label: 'Sobre', to: '/settings/about' },
];

export function FrameHeader() {
  return (
    <Group h="100%" px="md" justify="space-between" wrap="nowrap">
      <Image src="/assets/images/icon-bilhera-light.png" alt="Ícone Bilhera" h={35} w="auto" />
      <Group gap="sm" component="nav" wrap="nowrap">
        {LINKS.map((link, index) => (
          <Group key={link.to} gap="sm" wrap="nowrap">
            {index > 0 && <Divider orientation="vertical" />}
            <Anchor component={NavLink} to={link.to} end fw={500}>
              {link.label}
            </Anchor>
          </Group>
        ))}
      </Group>
      <Group gap="xs" wrap="nowrap">
        <ThemeButton />
        <LogoutButton />
      </Group>
    </Group>
  );
}
