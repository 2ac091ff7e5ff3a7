import { Divider, Group, Image } from '@mantine/core';
import { NavLink } from 'react-router';
import { OfflineQueueBadge } from '../../sales/offline/OfflineQueueBadge';
import { ThemeButton } from '../../widgets/ThemeButton';
import classes from './FrameHeader.module.css';
import { LogoutButton } from './LogoutButton';
import { OperatorBadge } from './OperatorBadge';

const LINKS = [
  { label: 'Início', to: '/' },
  { label: 'Ajustes', to: '/settings' },
  { label: 'Sobre', to: '/settings/about' },
];

export function FrameHeader() {
  return (
    <Group h="100%" px="lg" justify="space-between" wrap="nowrap">
      <Image src="/assets/images/icon-bilhera-light.png" alt="Ícone Bilhera" h={35} w="auto" />
      <Group gap="xs" component="nav" wrap="nowrap">
        {LINKS.map((link, index) => (
          <Group key={link.to} gap="xs" wrap="nowrap">
            {index > 0 && <Divider orientation="vertical" />}
            <NavLink to={link.to} end className={classes.link}>
              {link.label}
            </NavLink>
          </Group>
        ))}
      </Group>
      <Group gap="sm" wrap="nowrap" style={{ minWidth: 0 }}>
        <OfflineQueueBadge />
        <OperatorBadge />
        <ThemeButton />
        <LogoutButton />
      </Group>
    </Group>
  );
}
