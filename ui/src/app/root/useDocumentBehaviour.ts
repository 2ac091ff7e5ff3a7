import { useComputedColorScheme } from '@mantine/core';
import { useEffect } from 'react';
import { startStyleResolverRenewal } from './styleResolverRenewal';

/**
 * The theme as a class on the root element, no context menu anywhere, and the style resolver
 * renewed now and then (see styleResolverRenewal).
 */
export function useDocumentBehaviour(): void {
  const scheme = useComputedColorScheme('light');

  useEffect(() => {
    const root = document.documentElement;
    root.classList.remove('light', 'dark');
    root.classList.add(scheme);
  }, [scheme]);

  useEffect(() => {
    const cancel = (event: MouseEvent) => event.preventDefault();
    document.addEventListener('contextmenu', cancel);
    return () => document.removeEventListener('contextmenu', cancel);
  }, []);

  useEffect(() => startStyleResolverRenewal(), []);
}
