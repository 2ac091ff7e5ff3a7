import { Button, Divider, Group, ScrollArea, Stack, Text, Title } from '@mantine/core';
import { IconChevronLeft, IconRefresh } from '@tabler/icons-react';
import { useEffect } from 'react';
import { useNavigate } from 'react-router';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { FeedbackPanel, LoadingView } from '../../widgets';
import {
  loadBalanceCashier,
  selectCashierError,
  selectCashierRecord,
  selectCashierStatus,
} from '../cashierSlice';
import { StatementPrintButton } from './StatementPrintButton';
import { statementSections, type StatementSection } from './statementSections';

const FAILURE_TITLE = 'Ops, não foi possível obter o extrato :(';
const NO_REGISTER_TEXT =
  'O Caixa não está aberto ou está indisponível no momento.\n\nTente novamente mais tarde!';

/** Route "/cashier/balance": the register's statement. */
export function CashierBalanceScreen() {
  const dispatch = useAppDispatch();
  const status = useAppSelector(selectCashierStatus);
  const error = useAppSelector(selectCashierError);
  const record = useAppSelector(selectCashierRecord);
  const operatorName = useAppSelector((state) => state.auth.user?.name);
  const navigate = useNavigate();

  useEffect(() => {
    void dispatch(loadBalanceCashier());
  }, [dispatch]);

  const reload = () => void dispatch(loadBalanceCashier());
  const panel = (message: string) => (
    <FeedbackPanel
      kind="error"
      title={FAILURE_TITLE}
      message={<span style={{ whiteSpace: 'pre-line' }}>{message}</span>}
      buttonLabel="Atualizar"
      buttonIcon={<IconRefresh size={18} />}
      onButtonClick={reload}
    />
  );

  let content;
  if (status === 'loading') content = <LoadingView message="Obtendo movimentações..." />;
  else if (error) content = panel(error);
  else if (!record) content = panel(NO_REGISTER_TEXT);
  else
    content = (
      <ScrollArea style={{ flex: 1 }}>
        <Stack gap="lg" maw={720}>
          <Group>
            <StatementPrintButton record={record} />
          </Group>
          {statementSections(record, operatorName).map((section) => (
            <Section key={section.title} section={section} />
          ))}
        </Stack>
      </ScrollArea>
    );

  return (
    <ScreenFrame
      title="Movimentações de caixa"
      description="Consulte as movimentações do caixa."
      action={
        <Button
          variant="default"
          leftSection={<IconChevronLeft size={18} />}
          onClick={() => navigate('/cashier')}
        >
          Voltar
        </Button>
      }
    >
      {content}
    </ScreenFrame>
  );
}

function Section({ section }: { section: StatementSection }) {
  return (
    <Stack gap={6} component="section" aria-label={section.title}>
      <Title order={5}>{section.title}</Title>
      <Divider />
      {section.rows.map((row, index) => (
        <Group key={index} justify="space-between" wrap="nowrap">
          <Text size={row.emphasis ? 'lg' : 'sm'} fw={row.emphasis ? 700 : undefined}>
            {row.title}
          </Text>
          <Text size={row.emphasis ? 'xl' : 'sm'} fw={row.emphasis ? 700 : 500}>
            {row.value}
          </Text>
        </Group>
      ))}
    </Stack>
  );
}
