import { ScreenFrame } from '../frame/ScreenFrame';

/** Route "/settings/about": Sobre. */
export function AboutScreen() {
  return <ScreenFrame title="Sobre" />;
}
