import { ScreenFrame } from '../frame/ScreenFrame';

/** Route "/settings/sync": Sincronizar configurações. */
export function SyncScreen() {
  return <ScreenFrame title="Sincronizar configurações" />;
}
