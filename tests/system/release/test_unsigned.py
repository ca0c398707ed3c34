def test_test_unsigned(): pass
